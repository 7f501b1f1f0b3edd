// Resource numbers of the shell: menus, icons, templates, dialogs. The
// graph view's own numbers are in gui/graph/graph_resource.h, the image
// view's analysis numbers in gui/analysis/analysis_resource.h.
#pragma once

enum : unsigned {
    IDR_MAINFRAME = 2,  // main frame: menu 2, icon 2, toolbar bitmap 2, accelerators 2, title
    IDR_IMAGETYPE = 3,  // image documents: menu 3, icon 3, document string 3
    IDR_GRAPHTYPE = 4,  // graph documents: menu 4, icon 4, document string 4
    IDD_ABOUTBOX = 100,
    ID_VIEW_OPTIONS = 32800, // View > Options: the pixel limit
    ID_VIEW_ZOOM_IN = 32801, // View > Zoom In .. Fit in Window: the image view's zoom
    ID_VIEW_ZOOM_OUT = 32802,
    ID_VIEW_ZOOM_ACTUAL = 32803,
    ID_VIEW_ZOOM_FIT = 32804,
    ID_FILE_EXPORT = 32805, // File > Export...: a graph page as a picture, the measurement as a table
    AFX_IDS_APP_TITLE = 57344,
    AFX_IDS_IDLEMESSAGE = 57345,
};
