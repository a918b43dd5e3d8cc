namespace Master {}
