#!/bin/sh
# Test program of an external transform that asks two lines and a point,
# deletes the selection and writes, as one text at the origin, the records
# that announced the picked lines.
#jw
#hcBACK
#1ln
#2ln
#3
#h0
f=Jwc_TEMP.txt
marks=$(grep '^hhp' "$f" | tr -d '\r' | tr '\n' ' ')
printf 'hd\r\nch 0 0 1 0 "%s\r\n' "$marks" > "$f"
