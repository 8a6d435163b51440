#include "screen/cell_screen.h"
