/*
 * Reads the three lock states by asking the X server for its named keyboard indicators. Without
 * X11 support in the build, or on a platform other than xcb, the default state with all keys off
 * is returned.
 */
#include "gui/app/lock_keys.h"

#include <QGuiApplication>

// Xlib's macros clash with Qt's names, so it comes last and alone here.
#if defined(ZANDRY_HAVE_X11)
#include <X11/XKBlib.h>
#endif

LockKeyState QueryLockKeys()
{
    LockKeyState state;
#if defined(ZANDRY_HAVE_X11)
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return state;
    auto* pX11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* pDisplay = pX11 ? pX11->display() : nullptr;
    if (!pDisplay)
        return state;
    auto named = [pDisplay](const char* name) {
        Bool on = False;
        // True means only an existing atom is looked up; an indicator name the server does not
        // know gives None and counts as off.
        const Atom atom = XInternAtom(pDisplay, name, True);
        if (atom == None || !XkbGetNamedIndicator(pDisplay, atom, nullptr, &on, nullptr, nullptr))
            return false;
        return on == True;
    };
    state.bCaps = named("Caps Lock");
    state.bNum = named("Num Lock");
    state.bScroll = named("Scroll Lock");
#endif
    return state;
}
