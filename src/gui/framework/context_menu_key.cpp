/*
 * Recognises the keys that ask for a context menu and finds where it opens, from the global mouse
 * position mapped into the view.
 */
#include "gui/framework/context_menu_key.h"

#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

bool IsContextMenuKey(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu)
        return true;
    // Some key events carry the keypad flag, which must not spoil the exact match with Shift.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier;
}

QPoint KeyboardMenuPoint(const QWidget* pClient)
{
    const QPoint pointer = pClient->mapFromGlobal(QCursor::pos());
    if (pClient->rect().contains(pointer))
        return pointer;
    return pClient->rect().center();
}
