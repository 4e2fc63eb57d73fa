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
# The checkout is found through its path from the build folder, so that the file names compiled into the code, and with
# them the keys of file-local functions' counts (below), are the same in every checkout.
file(RELATIVE_PATH source_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
if(source_from_build STREQUAL "")
  set(source_from_build .)
endif()
add_compile_options(-I${source_from_build})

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

# Profile-guided and whole-program optimisation, for what players run. cmake/profile.sh compiles a build with
# PROFILE_RECORD, plays scripted matches and a drawn match with it, and keeps the counts in cmake/profile; a build with
# PROFILE_DATA set to that folder then inlines, lays out branches and splits functions into hot and cold parts by what
# those runs did. Counts are kept by each object's path inside its build folder, so any checkout can use them; a function
# changed since the counts were taken is compiled as without them. With WHOLE_PROGRAM, the programs are optimised
# across their files when they link; the objects carry their own code too, so the tests link them as before.
set(PROFILE_RECORD "" CACHE PATH "Compile to count what runs, into this folder (cmake/profile.sh)")
set(PROFILE_DATA "" CACHE PATH "Counts of scripted matches to optimise with, as cmake/profile.sh writes them")
option(WHOLE_PROGRAM "Optimise the programs across their files when they link" OFF)
# Only the release of the compiler that took the counts reads them: any other stops at each object's counts, since
# it takes them for another format and warns. cmake/profile.sh keeps the release beside the counts, and a build with
# another compiles without them.
string(REGEX MATCH "^[0-9]+\\.[0-9]+" compiler_release "${CMAKE_CXX_COMPILER_VERSION}")
set(counting_compiler "${CMAKE_CXX_COMPILER_ID} ${compiler_release}")
set(counts_fit OFF)
if(PROFILE_DATA AND NOT PROFILE_RECORD AND EXISTS ${PROFILE_DATA}/digest)
  set(counted_by "none named")
  if(EXISTS ${PROFILE_DATA}/compiler)
    file(STRINGS ${PROFILE_DATA}/compiler counted_by LIMIT_COUNT 1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROFILE_DATA}/compiler)
  endif()
  if(counted_by STREQUAL counting_compiler)
    set(counts_fit ON)
  else()
    message(STATUS "The counts in ${PROFILE_DATA} are of ${counted_by}, not ${counting_compiler}: not used")
  endif()
endif()
if(PROFILE_RECORD)
  add_compile_options(-fprofile-generate=${PROFILE_RECORD} -fprofile-prefix-path=${PROJECT_BINARY_DIR}
                      -fprofile-update=single)
  add_link_options(-fprofile-generate)
  file(WRITE ${PROJECT_BINARY_DIR}/counting_compiler "${counting_compiler}\n")
elseif(counts_fit)
  add_compile_options(-fprofile-use=${PROFILE_DATA} -fprofile-prefix-path=${PROJECT_BINARY_DIR} -fprofile-correction
                      -Wno-missing-profile -Wno-coverage-mismatch)
  # The build does not see the counts behind the path prefix, so the digest of the counts is part of every command
  # line: new counts compile everything again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROFILE_DATA}/digest)
  file(SHA256 ${PROFILE_DATA}/digest counts_digest)
  string(SUBSTRING ${counts_digest} 0 16 counts_digest)
  add_compile_definitions(PROFILE_COUNTS=${counts_digest})
endif()
if(WHOLE_PROGRAM AND NOT PROFILE_RECORD)
  add_compile_options(-flto=auto -ffat-lto-objects)
  # Each such link runs on every processor, so two at once are enough.
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS whole_program_link=2)
endif()

# Paths are hashed relative to the checkout, so a second checkout reuses the first one's objects. The cache does not
# take the options that use the counts, so the release build's compiles pass it by.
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
