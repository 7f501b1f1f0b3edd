// The rows of a results table: the CSV header and, per particle, the record
// exactly as the batch's table writer wrote it (so that saving gives its
// very bytes), the image it came from and where the particle lies; its
// fields are read from the record when they are first shown.
#pragma once

#include <QAbstractTableModel>
#include <QPolygonF>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CResultRow {
    std::string csv; // the record, its line end included
    mutable QStringList fields; // read from csv when first asked for (CResultsModel::Fields)
    int image = -1;  // the measured image of the document it came from; -1: none (read from a file)
    int32_t seedX = 0, seedY = 0; // the seed pixel, the row from the top
    int32_t left = 0, top = 0, width = 0, height = 0; // the bounding box as displayed
    bool touchesBorder = false;
    std::optional<QPolygonF> outline; // the contour in image pixels, once traced
};

class CResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What the sorting compares: a double for the numeric columns (NaN for an
    // empty field or "nan"), the text for the file column.
    static constexpr int kSortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // The header record, its line end included; the columns follow it.
    void SetHeader(const std::string& header);
    const std::string& Header() const { return m_header; }
    // The column of that name, or -1.
    int Column(const QString& name) const { return m_names.indexOf(name); }

    // A row made from its record alone: the fields and the particle's place
    // read back from the columns.
    CResultRow RowFromRecord(const std::string& csv) const;
    void AppendRows(std::vector<CResultRow> rows);
    const std::vector<CResultRow>& Rows() const { return m_rows; }
    CResultRow& Row(int row) { return m_rows[size_t(row)]; }
    // The row's fields, as its record holds them.
    const QStringList& Fields(int row) const;

    // The header and every row in the order added: the table's CSV bytes.
    std::string CsvText() const;
    // The header and the given rows, fields separated by tabs.
    QString TabText(const std::vector<int>& rows) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::string m_header;
    QStringList m_names;
    int m_fileColumn = -1;
    std::vector<CResultRow> m_rows;
};
