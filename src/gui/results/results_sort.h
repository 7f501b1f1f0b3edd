// The order of a results table's view: numbers by value, an empty field or
// "nan" after every number, the file column by its text. It also answers
// for its headers' sizes (see SetRowHeaderSize).
#pragma once

#include <QList>
#include <QSize>
#include <QSortFilterProxyModel>
#include <utility>

class CResultsSort : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CResultsSort(QObject* pParent = nullptr);

    // The size of every row's header, as the style would measure the widest
    // one: the header would otherwise measure a hundred or more of them
    // each time rows come in.
    void SetRowHeaderSize(const QSize& size) { m_rowHeaderSize = size; }
    // The same for the columns' headers, by column: the width its text
    // needs, and the style's height.
    void SetColumnHeaderSizes(QList<QSize> sizes) { m_columnHeaderSizes = std::move(sizes); }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QSize m_rowHeaderSize;
    QList<QSize> m_columnHeaderSizes;
};
