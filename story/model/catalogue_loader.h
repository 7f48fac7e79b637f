#pragma once
// How catalogue files are read (included by catalogues.h); shared with the services' catalogues.

#include "services/catalogue_file.h"
