#include "app/appinfo.h"
