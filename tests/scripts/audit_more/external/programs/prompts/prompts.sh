#!/bin/sh
# An outside program whose batch file is written in UTF-8: its title and
# its prompts read as written. It joins its two points by a line.
#jw
#hc扉の変形
#1始点
#2終点
#h0
f=Jwc_TEMP.txt
p1=$(grep '^hp1' "$f" | cut -c4- | tr -d '\r')
p2=$(grep '^hp2' "$f" | cut -c4- | tr -d '\r')
printf '%s%s\r\n' "$p1" "$p2" > "$f"
