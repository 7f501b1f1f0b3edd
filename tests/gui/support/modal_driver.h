// Drives a modal dialog that the code under test is about to run: once a
// modal widget of type T is up, `act` gets it (and should accept or reject
// it). Offscreen, exec() runs a nested event loop in which the poll fires.
//
//   WhenModal<CNewTypeDialog>([](CNewTypeDialog* d) { d->GetList()->setCurrentRow(1); d->accept(); });
//   AfxGetApp()->OnFileNew();
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

void PollForModal(std::function<bool(QWidget*)> tryAct);

template <class T> void WhenModal(std::function<void(T*)> act)
{
    PollForModal([act](QWidget* pModal) {
        if (auto* p = qobject_cast<T*>(pModal)) {
            act(p);
            return true;
        }
        return false;
    });
}
