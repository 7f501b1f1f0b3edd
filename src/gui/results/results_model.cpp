/*
 * Holds the table's records as CSV text and serves them to the views as cells. The header has to
 * be set before rows are made from records, since a row's place is found by column name. Rows come
 * in by AppendRows, and their text is split into fields on first use and kept. Saving joins the
 * raw records again, so it never depends on the split fields.
 */
#include "gui/results/results_model.h"

#include <QBrush>
#include <QColor>
#include <cmath>
#include <cstdlib>

#include "gui/results/csv_fields.h"

namespace {

QStringList ToStringList(const std::vector<std::string>& fields)
{
    QStringList list;
    list.reserve(int(fields.size()));
    for (const std::string& f : fields)
        list << QString::fromStdString(f);
    return list;
}

// The whole field as a number; NaN when it is empty or not one.
double FieldNumber(const QString& field)
{
    const QByteArray bytes = field.toLatin1();
    // On empty text strtod would stop at the terminator and pass for a valid 0.
    if (bytes.isEmpty())
        return std::nan("");
    char* end = nullptr;
    const double v = std::strtod(bytes.constData(), &end);
    // Text left over makes the field no number: "12.5" gives 12.5, "12.5 px" gives NaN.
    return end && *end == '\0' ? v : std::nan("");
}

} // namespace

void CResultsModel::SetHeader(const std::string& header)
{
    // The columns change as a whole, so attached views must drop what they know of the old ones.
    beginResetModel();
    m_header = header;
    m_names = ToStringList(CsvFields(header));
    m_fileColumn = m_names.indexOf(QStringLiteral("file"));
    endResetModel();
}

// The image stays -1 and the outline unset, as a record holds neither.
CResultRow CResultsModel::RowFromRecord(const std::string& csv) const
{
    CResultRow row;
    row.csv = csv;
    row.fields = ToStringList(CsvFields(csv));
    auto number = [&](const char* name) {
        // A missing column, a short record or a field that is no whole number gives 0.
        const int c = Column(QString::fromLatin1(name));
        return c >= 0 && c < row.fields.size() ? row.fields[c].toInt() : 0;
    };
    row.seedX = number("seed_x");
    row.seedY = number("seed_y");
    row.left = number("left");
    row.top = number("top");
    row.width = number("width");
    row.height = number("height");
    row.touchesBorder = number("touches_border") != 0;
    return row;
}

// The row must exist, as the index isn't checked. The reference points into the row itself, so it
// must not be kept across AppendRows, which may move the rows.
const QStringList& CResultsModel::Fields(int row) const
{
    const CResultRow& r = m_rows[size_t(row)];
    if (r.fields.isEmpty())
        r.fields = ToStringList(CsvFields(r.csv));
    return r.fields;
}

void CResultsModel::AppendRows(std::vector<CResultRow> rows)
{
    if (rows.empty())
        return;
    // The last row is inclusive: 3 rows added to 10 are announced as 10 to 12. An empty batch
    // would give a last before the first, hence the return above.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
    for (CResultRow& r : rows)
        m_rows.push_back(std::move(r));
    endInsertRows();
}

std::string CResultsModel::CsvText() const
{
    // Nothing is put between the records, as each brings its own line end.
    std::string text = m_header;
    for (const CResultRow& r : m_rows)
        text += r.csv;
    return text;
}

QString CResultsModel::TabText(const std::vector<int>& rows) const
{
    // The row numbers are this model's, not the sorted view's; the caller's order is kept.
    QString text = m_names.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int r : rows)
        text += Fields(r).join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

int CResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant CResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return QVariant();
    const CResultRow& row = m_rows[size_t(index.row())];
    // A record with fewer fields than the header gives empty text here, which sorts as NaN.
    const QString field = Fields(index.row()).value(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return field;
    case kSortRole:
        if (index.column() == m_fileColumn)
            return field;
        return FieldNumber(field);
    case Qt::TextAlignmentRole:
        return index.column() == m_fileColumn ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A particle cut by the image's edge: its numbers are of the part
        // inside.
        return row.touchesBorder ? QBrush(QColor(255, 222, 173)) : QVariant();
    case Qt::ToolTipRole:
        return row.touchesBorder ? QStringLiteral("This particle touches the image border") : QVariant();
    default:
        return QVariant();
    }
}

QVariant CResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_names.size() ? QVariant(m_names[section]) : QVariant();
    return section + 1;
}
