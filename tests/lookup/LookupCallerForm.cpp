#include "LookupCallerForm.h"
