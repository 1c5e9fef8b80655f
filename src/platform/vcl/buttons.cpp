#include "buttons.h"
