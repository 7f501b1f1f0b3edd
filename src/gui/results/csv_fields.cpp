/*
 * Splits CSV text in two stages: CsvRecords cuts a table into records, and CsvFields cuts one
 * record into unquoted fields. Both track whether they are inside quotes, where commas and line
 * breaks are plain text.
 */
#include "gui/results/csv_fields.h"

std::vector<std::string> CsvFields(const std::string& line)
{
    std::string body = line;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    // Starting with one field means an empty line gives one empty field, and "a,,b" gives three.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (quoted) {
            // Looks one character ahead: "" inside quotes is one literal quote, a lone one closes
            // the field.
            if (c == '"' && i + 1 < body.size() && body[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> CsvRecords(const std::string& text)
{
    std::vector<std::string> records;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted; // a doubled quote flips twice
        else if (text[i] == '\n' && !quoted) {
            records.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        records.push_back(text.substr(start));
    return records;
}
