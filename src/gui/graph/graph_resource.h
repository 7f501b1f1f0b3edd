// Resource numbers of the graph documents: the graph view's context menu and
// its commands, the graph editor and its controls, the pick cursors.
#pragma once

enum : unsigned {
    IDC_ONE_LINE = 114,     // graph editor: "1 line"
    IDC_TWO_LINES = 115,    // graph editor: "2 lines"
    IDR_GRAPHMENU = 118,    // the graph view's context menu
    IDD_GRAPHEDIT = 119,    // the graph editor
    IDC_PICK_1L = 121,      // cursors of the line-end picks 1..4: 120 + pick state
    IDC_PICK_1R = 122,
    IDC_PICK_2L = 123,
    IDC_PICK_2R = 124,
    ID_GENERAL_INFO = 32782,
    ID_GRAPH_EDITOR = 32786,
    ID_COVERING_SET = 32787,
    ID_BOX_COUNTING = 32788,
    ID_HYBRID = 32790,
    ID_LOCAL_DIMENSIONS = 32791, // the page of local dimensions, a view of the record
};
