#include "raster/Raster.h"
