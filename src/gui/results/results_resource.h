// Resource numbers of the results tables: their template and document
// string, and the Results menu's commands.
#pragma once

enum : unsigned {
    IDR_RESULTSTYPE = 5, // results documents: document string 5

    ID_RESULTS_ADD_IMAGE = 32840, // Results > Add Image...
    ID_RESULTS_SELECT_ALL = 32841,
};

// The document string of the results template. No File New name: a table
// is made by measuring an image, never empty.
inline const char* ResultsDocString()
{
    return "\nResults\n\nRESULTS Files (*.csv)\n.csv\nResultsFileType\nRESULTS File Type";
}
