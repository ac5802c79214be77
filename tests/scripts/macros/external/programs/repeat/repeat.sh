#!/bin/sh
# An outside program that asks for nothing, answers with an empty result and
# has itself run again: left alone it would run for ever.
#jw
#hcREPEAT
#h0
#hr
: > Jwc_TEMP.txt
