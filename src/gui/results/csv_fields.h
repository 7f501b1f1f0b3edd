// The fields of one CSV record as the batch's table writes them: comma
// separated, a field with a comma, a quote or a line break in double quotes
// with its quotes doubled.
#pragma once

#include <string>
#include <vector>

// The fields of `line`, without its line end.
std::vector<std::string> CsvFields(const std::string& line);

// Splits a whole table into its records, each with its line end ("\n"),
// line breaks inside quotes kept in their record. A last record without a
// line end gets none.
std::vector<std::string> CsvRecords(const std::string& text);
