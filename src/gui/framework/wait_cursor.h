// The wait cursor shown during file input and output, clipboard transfers
// and long drawing. Nested uses stack; each Begin needs its End.
//
//   { CWaitCursor wait; ...long work... }      // RAII form
//   BeginWaitCursor(); ... EndWaitCursor();    // paired form
#pragma once

void BeginWaitCursor();
void EndWaitCursor();

class CWaitCursor {
public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
