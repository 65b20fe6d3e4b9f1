# SPDX-License-Identifier: MIT
# The sealed puzzle the end-to-end runs open: an all-Chinese answer, and its
# message sealed under it. The seal and the sealed units are what
#   tolvane-make --print-seal --salt 0123456789abcdef0123456789abcdef \
#     --caption Lighthouse --message "Next clue: the lighthouse key is 4417"
# prints for that answer; they hold neither the answer nor the message.
# Read by the shell tests (sourced) and by CMake (as KEY=VALUE lines).
SEALED_ANSWER='灯塔的钥匙就藏在北边的石阶下面'
SEALED_WRONG='灯塔的钥匙就藏在南边的石阶下面'
SEALED_CAPTION='Lighthouse'
SEALED_MESSAGE_WORDS='lighthouse key is 4417'
SEALED_SEAL=00004c0000000002000000010123456789abcdef0123456789abcdefbd790f187d36127acd8d48682608d5b6c68bbf5608d38b757d8e83e91ab90363
SEALED_UNITS=6976a66ef7d57fcedc36a48627e054440c17383d2b6c660d77bae0b318152048d793895ca68c1bfebfaab22d58d2811ac0039e9b61f1501929f3191e8d346d727eab5a3d913d7eb86412172b1b6997aae8ecdda745a855645646d3659ee4c8e1ed204583ee31caa8062ae629c023ef3f148e9996183631e551a2794b3a0d993779e5b703a4eeb0ecc20dab8df32e138c3797ca6f39e9cbd64d03f0e145896219b93c7de50a98b93a05b0b5462bc46832c21c088c96e72074b34ed5d48fa45d9687a64496ae85feb58c1f02eafd83800fe8c1ef7408d9e4b6474eaa0a47c53c2211f588a909c49baf58d3399e8d11fcb3
