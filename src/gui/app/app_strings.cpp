/*
 * Holds the shell's texts as literals in two switch tables keyed by id. LoadAppString answers for
 * titles, document strings and indicator labels and hands any other id on to CommandPrompt, so a
 * caller with just an id can ask the first function for both kinds. Neither keeps state or reports
 * an error: an id in neither table gives an empty QString.
 */
#include "gui/app/app_strings.h"

#include "gui/app/resource.h"
#include "gui/framework/command_ids.h"

QString LoadAppString(unsigned nID)
{
    switch (nID) {
    // The main window takes its title from this entry. AFX_IDS_APP_TITLE below repeats the same
    // text, so change the two together.
    case IDR_MAINFRAME: return QStringLiteral("ZANDRY Windows Application");
    case IDR_IMAGETYPE:
        // Seven fields separated by newlines, in the order of an MFC document template string; the
        // leading newline makes the first field, the window title, empty. Fields are told apart by
        // position alone, so an unused one has to stay as an empty field rather than be dropped.
        return QStringLiteral("\nImage\nIMAGE Document\nIMAGE Files (*.bmp)\n.bmp\nImageFileType\nIMAGE File Type");
    case IDR_GRAPHTYPE:
        return QStringLiteral("\nGraph\nGRAPH Document\nGRAPH Files (*.gra)\n.gra\nGraphFileType\nGRAPH File Type");
    case AFX_IDS_APP_TITLE: return QStringLiteral("ZANDRY Windows Application");
    case AFX_IDS_IDLEMESSAGE: return QStringLiteral("For Help, press F1");
    case ID_INDICATOR_CAPS: return QStringLiteral("CAP");
    case ID_INDICATOR_NUM: return QStringLiteral("NUM");
    case ID_INDICATOR_SCRL: return QStringLiteral("SCRL");
    default: return CommandPrompt(nID);
    }
}

// A new command needs a case here: CMainFrame::MakeAction copies this text into the status tip and
// the What's This text, and both stay empty without one.
QString CommandPrompt(unsigned nID)
{
    switch (nID) {
    case ID_FILE_NEW: return QStringLiteral("Create a new document");
    case ID_FILE_OPEN: return QStringLiteral("Open an existing document");
    case ID_FILE_CLOSE: return QStringLiteral("Close the active document");
    case ID_FILE_SAVE: return QStringLiteral("Save the active document");
    case ID_FILE_SAVE_AS: return QStringLiteral("Save the active document with a new name");
    case ID_FILE_EXPORT: return QStringLiteral("Export the page shown as SVG, PNG or PDF, or the measurement as CSV");
    case ID_FILE_PRINT_SETUP: return QStringLiteral("Change the printer and printing options");
    case ID_FILE_PRINT: return QStringLiteral("Print the active document");
    case ID_FILE_PRINT_PREVIEW: return QStringLiteral("Display full pages");
    // Just the first recent file id has a prompt. The menu entries for later files carry higher
    // ids but ask for this one, so they all show the same text.
    case ID_FILE_MRU_FILE1: return QStringLiteral("Open this document");
    case ID_APP_EXIT: return QStringLiteral("Quit the application; prompts to save documents");
    case ID_EDIT_UNDO: return QStringLiteral("Undo the last action");
    case ID_EDIT_CUT: return QStringLiteral("Cut the selection and put it on the Clipboard");
    case ID_EDIT_COPY: return QStringLiteral("Copy the selection and put it on the Clipboard");
    case ID_EDIT_PASTE: return QStringLiteral("Insert Clipboard contents");
    case ID_VIEW_TOOLBAR: return QStringLiteral("Show or hide the toolbar");
    case ID_VIEW_STATUS_BAR: return QStringLiteral("Show or hide the status bar");
    case ID_VIEW_ZOOM_IN: return QStringLiteral("Show the image larger");
    case ID_VIEW_ZOOM_OUT: return QStringLiteral("Show the image smaller");
    case ID_VIEW_ZOOM_ACTUAL: return QStringLiteral("Show the image pixel for pixel");
    case ID_VIEW_ZOOM_FIT: return QStringLiteral("Show the whole image in its window");
    case ID_VIEW_OPTIONS: return QStringLiteral("Set the pixel limit images are opened, pasted and measured under");
    case ID_WINDOW_NEW: return QStringLiteral("Open another window for the active document");
    case ID_WINDOW_CASCADE: return QStringLiteral("Arrange windows so they overlap");
    case ID_WINDOW_TILE_HORZ: return QStringLiteral("Arrange windows as non-overlapping tiles");
    case ID_WINDOW_ARRANGE: return QStringLiteral("Arrange icons at the bottom of the window");
    case ID_HELP_INDEX: return QStringLiteral("List Help topics");
    case ID_HELP_USING: return QStringLiteral("Display instructions about how to use help");
    case ID_CONTEXT_HELP: return QStringLiteral("Display help for clicked on buttons, menus and windows");
    case ID_HELP: return QStringLiteral("Display help for current task or command");
    case ID_APP_ABOUT: return QStringLiteral("Display program information, version number and copyright");
    case ID_NEXT_PANE: return QStringLiteral("Switch to the next window pane");
    case ID_PREV_PANE: return QStringLiteral("Switch back to the previous window pane");
    default: return QString();
    }
}
