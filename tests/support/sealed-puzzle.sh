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
SEALED_SEAL=00004c0000000002000000010123456789abcdef0123456789abcdef2beddddc9b9d589508d741e4bc6ee96275e56fc6cea7f9feed7525c14af68547cd801cd4f20b4fafa5c9ee76311d919b3f27b3a7eb3b9b753b36bd2aa6309fa1
SEALED_UNITS=facd5ad986b48d07bd1627921ffb104aa2402e26504cb246d65a6b521f6c14aa45919a621c698e4d393e5be96212eac555bb124d018c1d1e8555004a004a68a34e23b14fa897b71146c0dc4827cd91e92676b2f6d705b392756a5d700ec87e02650a30deee10e94e334872b60a7ef773c55a2382a1f8e6b235919e7674cc4de8ff354b759bed80461e76d38d9b4916664e3f57fdb11abc4bc456b9b3c420716ed63aae1c14e4c88951aefbe240f0194de9d36b0883d679e21f5cb015b8fba672270ed1754cc6a93ebc5a0f58ce06869cb51be4a0f043ca2571dcfb76a46cd9ac6187b38aca21a7fd0ada23f3e4781963
