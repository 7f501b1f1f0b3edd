/*
 * Sorts the model's rows by its sort role and hands the headers sizes worked out beforehand.
 */
#include "gui/results/results_sort.h"

#include <cmath>

#include "gui/results/results_model.h"

CResultsSort::CResultsSort(QObject* pParent)
    : QSortFilterProxyModel(pParent)
{
    setSortRole(CResultsModel::kSortRole);
}

QVariant CResultsSort::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sizes not set, or a column past the list, fall through to the base class.
    if (role == Qt::SizeHintRole) {
        if (orientation == Qt::Vertical && m_rowHeaderSize.isValid())
            return m_rowHeaderSize;
        if (orientation == Qt::Horizontal && section >= 0 && section < m_columnHeaderSizes.size())
            return m_columnHeaderSizes[section];
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool CResultsSort::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(CResultsModel::kSortRole);
    const QVariant b = right.data(CResultsModel::kSortRole);
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        // NaN is less than nothing, not even another NaN, so such rows count as equal. A plain x <
        // y would make NaN equal to every number and break the sort's ordering.
        if (std::isnan(x))
            return false;
        return std::isnan(y) || x < y;
    }
    return a.toString() < b.toString();
}
