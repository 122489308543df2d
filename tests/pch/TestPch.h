// What nearly every test program includes, parsed once for all of them.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Server.h"
