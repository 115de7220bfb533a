# Sourced by the end-to-end tests that mount a file system of their own: runs the calling script again
# in a mount namespace of its own (as root, or in a user namespace where the system allows one), and
# mounts a tmpfs of the given size on "$data" there; exits 77 (skipped) where it cannot.
# usage: . mount_namespace.sh SIZE "$@"
size=$1
shift
if [ -z "${DICESIEGE_IN_MOUNT_NAMESPACE:-}" ]; then
    if [ "$(id -u)" = 0 ]; then
        namespace=(--mount --propagation private)
    else
        namespace=(--user --map-root-user --mount --propagation private)
    fi
    if ! unshare "${namespace[@]}" true 2>/dev/null; then
        echo "skipped: cannot make a mount namespace to mount a file system in"
        exit 77
    fi
    DICESIEGE_IN_MOUNT_NAMESPACE=1 exec unshare "${namespace[@]}" "$0" "$@"
fi

work=$(mktemp -d)
data=$work/data
mkdir "$data"
trap 'umount "$data" 2>/dev/null; rm -rf "$work"' EXIT
if ! mount -t tmpfs -o "size=$size" tmpfs "$data" 2>/dev/null; then
    echo "skipped: cannot mount a $size tmpfs"
    exit 77
fi
