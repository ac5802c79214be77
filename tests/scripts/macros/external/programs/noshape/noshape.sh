#!/bin/sh
# An outside program answering, among a sound line and circle, with records
# that make no shape: circles of no radius, of flatness 0, -2 and one so
# flat that it leaves the paper, a line of no length, a text of no
# characters, circles of four and of eight numbers.
#jw
#hcNOSHAPE
#1始点
#2終点
#h0
printf 'ci 0 0 0\r\nci 0 0 -500\r\nci 0 0 1e-48\r\n' > Jwc_TEMP.txt
printf 'ci 0 0 1000 0 90 0 0\r\nci 0 0 1000 0 90 -2 0\r\nci 0 0 1000 0 90 1e9 0\r\n' >> Jwc_TEMP.txt
printf ' 100 100 100 100\r\nch 0 0 1 0 "\r\nci 0 0 1000 5\r\nci 1 2 3 4 5 6 7 8\r\n' >> Jwc_TEMP.txt
printf ' 1000 1000 3000 1000\r\nci 2000 2000 500\r\n' >> Jwc_TEMP.txt
