#include "PopupCallerForm.h"
