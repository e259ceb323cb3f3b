"""Solvers the end-to-end bots share: each reads a puzzle from `state` and finds its answer."""
