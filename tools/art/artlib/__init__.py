"""Painters for Frostlume's pictures; generate_art.py drives them."""
