#pragma once
// The module writer and the test's temporary files under the one include older tests still use;
// new code includes the two headers it needs.

#include "support/temp_files.h"
#include "tools/mod_writer/mod_writer.h"
