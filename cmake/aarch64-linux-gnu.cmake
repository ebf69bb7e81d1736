# Cross build for arm64 Linux with Debian's cross compiler and the arm64
# libraries installed beside the amd64 ones (multiarch):
#
#   dpkg --add-architecture arm64 && apt-get update
#   apt-get install g++-aarch64-linux-gnu qemu-user libboost-dev qt6-base-dev \
#       qt6-base-dev:arm64 qt6-qpa-plugins:arm64 libjpeg62-turbo-dev:arm64 \
#       libfontconfig-dev:arm64 libgtest-dev:arm64
#   cmake -S . -B build/arm64 --toolchain cmake/aarch64-linux-gnu.cmake
#
# Tests run under qemu-aarch64, named here because these machines have no
# binfmt_misc to start an arm64 program by itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Programs (moc, uic, rcc) come from the build machine's Qt; libraries,
# headers and CMake packages from the arm64 multiarch folders, which CMake
# finds first through CMAKE_LIBRARY_ARCHITECTURE. The architecture-independent
# headers in /usr/include (Boost) serve both.
set(QT_HOST_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# The Debian package's architecture; CPack would otherwise ask dpkg for the
# build machine's.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
