// Resource numbers of the analysis: the image view's context menu and its
// commands, the hand cursor, the three dialogs and their controls.
#pragma once

enum : unsigned {
    IDR_ANALYSIS_MENU = 105,
    IDD_ATTRIBUTES = 106,
    IDD_LIMITS = 110,
    IDC_HAND = 112,
    IDD_STAGE_PROGRESS = 116,

    ID_ALL_PARTICLES = 32771,
    ID_IMAGE_ATTRIBUTES = 32774,
    ID_SINGLE_PARTICLE = 32776,
    ID_MEASUREMENT_LIMITS = 32777,
    ID_HYBRID = 32778,
    ID_BOX_COUNT = 32779,
    ID_COVERING_SET = 32780,
    ID_THRESHOLD = 32781, // an image without colour indexes made two-valued

    IDC_MIN_STEP = 104,
    IDC_MAX_STEP = 105,
    IDC_WHITE_PARTICLE = 114,
    IDC_BLACK_PARTICLE = 115,
    IDC_SET_DEFAULT = 122,
    IDC_STEPS = 123,
    IDC_STAGE_BAR = 124,
    IDC_GENERAL_BAR = 125,
    IDC_COMPUTE_AREA = 128,
};
