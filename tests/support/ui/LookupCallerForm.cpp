#include "support/ui/LookupCallerForm.h"
