echo "fake editor on [$1]:"
cat "$1" 2>/dev/null
exit 0
