#include "gui/results/results_sort.h"

#include <cmath>

#include "gui/results/results_model.h"

CResultsSort::CResultsSort(QObject* pParent)
    : QSortFilterProxyModel(pParent)
{
    setSortRole(CResultsModel::kSortRole);
}

bool CResultsSort::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(CResultsModel::kSortRole);
    const QVariant b = right.data(CResultsModel::kSortRole);
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::isnan(x))
            return false;
        return std::isnan(y) || x < y;
    }
    return a.toString() < b.toString();
}
