#include "support/ui/PopupCallerForm.h"
