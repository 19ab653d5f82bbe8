#!/bin/sh
# Starts Hearth from its own folder, which is also its data folder.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/hearth/hearth" "$@"
