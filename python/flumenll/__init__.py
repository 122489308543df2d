"""flumenll: Python access to the flumen client library.

The module :mod:`flumenll.flumen` holds the classes, functions and constants;
``from flumenll import flumen`` is the usual start.
"""
