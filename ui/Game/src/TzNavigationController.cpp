#include "TzNavigationController.h"
