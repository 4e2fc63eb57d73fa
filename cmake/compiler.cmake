# Clients must agree to the bit, so the compiler may not fuse or reorder float operations.
add_compile_options(-ffp-contract=off -pthread -fmax-errors=25)
add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers -Wno-overloaded-virtual)
# A batch includes its sources, which makes their file-local types look as if they were in a header.
add_compile_options(-Wno-subobject-linkage)
# With optimisation, g++ 12 raises these falsely inside its own standard library.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                    -Wno-stringop-overread -Wno-free-nonheap-object -Wno-use-after-free)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED)
add_link_options(-pthread)

option(DEVELOPMENT_LOGGING "Compile the information lines of the game's log in" OFF)
if(DEVELOPMENT_LOGGING)
  add_compile_definitions(DEVELOPMENT_LOGGING)
endif()
include_directories(${PROJECT_SOURCE_DIR})

# What a frame runs is scattered through 10 MB of code. With HOT_CODE_ORDER, the functions that a match runs are laid
# out together, hottest first (cmake/hot_code.sh writes the list), so that a frame touches fewer lines and pages of
# code. Each function then needs a section of its own (the release preset compiles with -ffunction-sections), and the
# link needs gold, the linker here that reads such a list.
set(HOT_CODE_ORDER "" CACHE FILEPATH "Sections to lay out first, as cmake/hot_code.sh writes them")
find_program(GOLD ld.gold)
find_program(MOLD mold)
if(HOT_CODE_ORDER AND GOLD)
  add_link_options(-fuse-ld=gold -Wl,--section-ordering-file=${HOT_CODE_ORDER})
elseif(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Paths are hashed relative to the checkout, so a second checkout reuses the first one's objects.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
target_precompile_headers(precompiled PRIVATE
  <algorithm> <any> <array> <cmath> <coroutine> <cstdint> <deque> <functional> <list> <map> <memory> <optional> <set>
  <span> <sstream> <string> <string_view> <typeindex> <unordered_map> <unordered_set> <utility> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
