#include "image_drive.h"
