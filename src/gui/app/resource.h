// Resource numbers of the shell: menus, icons, templates, dialogs.
#pragma once

enum : unsigned {
    IDR_MAINFRAME = 2,  // main frame: menu 2, icon 2, toolbar bitmap 2, accelerators 2, title
    IDR_IMAGETYPE = 3,  // image documents: menu 3, icon 3, document string 3
    IDR_GRAPHTYPE = 4,  // graph documents: menu 4, icon 4, document string 4
    IDD_ABOUTBOX = 100,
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
    ID_VIEW_OPTIONS = 32800, // View > Options: the pixel limit
    AFX_IDS_APP_TITLE = 57344,
    AFX_IDS_IDLEMESSAGE = 57345,
};
