#!/bin/sh
# Test program of an external transform that runs on until it is stopped.
#jw
#hcSTOP
#1始点
#2終点
#h0
sleep 60
printf 'hd\r\n 0 0 10 10\r\n' > Jwc_TEMP.txt
