#!/bin/sh
# An outside program answering with a line record of three numbers where a
# line needs four.
#jw
#hcBAD
#1始点
#2終点
#h0
printf 'hd\r\n 1 2 3\r\n' > Jwc_TEMP.txt
