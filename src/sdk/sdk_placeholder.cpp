namespace sdk {}
