// The state of the Caps, Num and Scroll Lock keys.
#pragma once

struct LockKeyState {
    bool bCaps = false;
    bool bNum = false;
    bool bScroll = false;
};

// Read from the X server's keyboard indicators; all off where there is no
// X server (offscreen, Wayland without XWayland).
LockKeyState QueryLockKeys();
