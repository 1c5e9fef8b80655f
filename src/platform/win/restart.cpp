#include "restart.h"
