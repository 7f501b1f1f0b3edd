// The order of a results table's view: numbers by value, an empty field or
// "nan" after every number, the file column by its text.
#pragma once

#include <QSortFilterProxyModel>

class CResultsSort : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CResultsSort(QObject* pParent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
