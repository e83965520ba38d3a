# The one way the scripts configure a build tree: Ninja, optimised with debug
# information. Under CI (CI=true, as CI services and .ci/run set it) every
# compiler warning is an error, so none lands; elsewhere a warning that a
# newer compiler adds does not stop a user's build.
#   configure_build SOURCE BUILD [COMMAND...]   (COMMAND: runs cmake, e.g. as another user)
configure_build() {
  local source=$1 build=$2
  shift 2
  local warnings_fail=OFF
  [ "${CI:-}" != true ] || warnings_fail=ON
  "$@" cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="$warnings_fail"
}
