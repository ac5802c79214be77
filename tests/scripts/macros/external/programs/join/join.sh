#!/bin/sh
# An outside program joining its two reference points by a line; a second
# run would leave a second line.
#jw
#hcJOIN
#1始点
#2終点
#h0
f=Jwc_TEMP.txt
p1=$(grep '^hp1' "$f" | cut -c4- | tr -d '\r')
p2=$(grep '^hp2' "$f" | cut -c4- | tr -d '\r')
printf 'hd\r\n%s%s\r\n' "$p1" "$p2" > "$f"
